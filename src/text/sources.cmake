target_sources(quorvel_core PRIVATE
  text/DefaultTexts.cpp
  text/StringTable.cpp
)
