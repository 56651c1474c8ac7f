target_sources(quorvel_core PRIVATE
  app/common/ComPorts.cpp
  app/common/Conversions.cpp
  app/common/Xml.cpp
)
target_sources(quorvel_ui PRIVATE
  app/common/QtPlatform.cpp
)
