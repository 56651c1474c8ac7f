target_sources(quorvel-cli PRIVATE
  cli/main.cpp
  cli/TextsCommand.cpp
)
