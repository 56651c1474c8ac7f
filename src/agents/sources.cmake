# Agents: probing the SNMP rows against real agents, MIB names, CSV files of the tables.
target_sources(quorvel_core PRIVATE
  agents/NetSnmp.cpp
  agents/Probe.cpp
  agents/ProbeEngine.cpp
  agents/ProbeRows.cpp
  agents/MibNames.cpp
  agents/TableCsv.cpp
  agents/TableTransfer.cpp
  agents/ProbeRunner.cpp
  agents/OidCell.cpp
  agents/ClipboardRows.cpp
)
target_sources(quorvel_ui PRIVATE
  agents/ui/ProbePanel.cpp
  agents/ui/SnmpAgentTools.cpp
  agents/ui/TableTools.cpp
)

# net-snmp (the SNMP library) and libcsv (RFC 4180 reading and writing).
find_package(PkgConfig REQUIRED)
pkg_check_modules(NETSNMP REQUIRED IMPORTED_TARGET netsnmp)
find_path(CSV_INCLUDE_DIR csv.h REQUIRED)
find_library(CSV_LIBRARY csv REQUIRED)
target_link_libraries(quorvel_core PUBLIC PkgConfig::NETSNMP ${CSV_LIBRARY})
target_include_directories(quorvel_core PRIVATE ${CSV_INCLUDE_DIR})
