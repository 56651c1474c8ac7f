target_sources(quorvel_core PRIVATE
  update/DeviceUpdate.cpp
  update/IcmpEcho.cpp
  update/PosixLauncher.cpp
  update/Reachability.cpp
  update/UpdateJob.cpp
)
target_sources(quorvel_ui PRIVATE
  update/UBoot.cpp
  update/UpdaterProgress.cpp
)
