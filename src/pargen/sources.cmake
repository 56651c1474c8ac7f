target_sources(quorvel_core PRIVATE
  pargen/LoRaRegions.cpp
  pargen/ParGenRecord.cpp
  pargen/ParGenCheck.cpp
)
target_sources(quorvel_ui PRIVATE
  pargen/CollapsiblePanel.cpp
  pargen/UParGen.cpp
)
