target_sources(quorvel_core PRIVATE
  app/Program.cpp
  app/Settings.cpp
  app/VersionCheck.cpp
  app/NetHttpGet.cpp
)
target_sources(quorvel_ui PRIVATE
  app/common/TitleBand.cpp
  app/UAbout.cpp
  app/UNew_Project.cpp
  app/UOpenConf.cpp
  app/UQuorveleFirmWare.cpp
  app/USoftOptions.cpp
)
