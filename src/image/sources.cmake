target_sources(quorvel_core PRIVATE
)
target_sources(quorvel_ui PRIVATE
)
