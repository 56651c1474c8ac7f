target_sources(quorvel_core PRIVATE
  access/AccessGrid.cpp
  access/LoRaAccessTable.cpp
  access/SnmpManagerTable.cpp
)
target_sources(quorvel_ui PRIVATE
  access/AccessTableDialog.cpp
  access/GridDelegate.cpp
  access/GridModel.cpp
  access/GridView.cpp
  access/ULoRa_Set_Access.cpp
  access/USNMPManagerAccess.cpp
)
