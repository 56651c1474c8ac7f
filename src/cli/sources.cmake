target_sources(quorvel-cli PRIVATE
  cli/main.cpp
  cli/TextsCommand.cpp
  cli/BuildCommand.cpp
  cli/DumpCommand.cpp
  cli/UpdateCommand.cpp
)
