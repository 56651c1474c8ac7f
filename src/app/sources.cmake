target_sources(quorvel_core PRIVATE
  app/Program.cpp
  app/Settings.cpp
)
target_sources(quorvel_ui PRIVATE
)
