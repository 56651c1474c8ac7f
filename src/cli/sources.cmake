target_sources(quorvel-cli PRIVATE
  cli/main.cpp
  cli/Context.cpp
  cli/TextsCommand.cpp
  cli/CheckCommand.cpp
  cli/BuildCommand.cpp
  cli/DumpCommand.cpp
  cli/UpdateCommand.cpp
  cli/ProbeCommand.cpp
  cli/OidCommand.cpp
  cli/ExportCommand.cpp
  cli/ImportCommand.cpp
)
