target_sources(quorvel_core PRIVATE
  app/Program.cpp
  app/Settings.cpp
)
target_sources(quorvel_ui PRIVATE
  app/common/TitleBand.cpp
  app/UAbout.cpp
  app/UNew_Project.cpp
  app/UOpenConf.cpp
  app/UQuorveleFirmWare.cpp
)
