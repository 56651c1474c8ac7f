target_sources(quorvel_core PRIVATE
  image/AccessTableEncoding.cpp
  image/ConfigCheck.cpp
  image/Image.cpp
  image/ImageDump.cpp
  image/ParGenEncoding.cpp
  image/StringPool.cpp
)
target_sources(quorvel_ui PRIVATE
)
