target_sources(quorvel_core PRIVATE
  review/Airtime.cpp
  review/DataArrayMap.cpp
  review/PayloadFit.cpp
  review/ReviewFindings.cpp
  review/ReviewInput.cpp
  review/ReviewReport.cpp
)
target_sources(quorvel_draw PRIVATE
  review/draw/DataArrayPicture.cpp
)
target_sources(quorvel_ui PRIVATE
  review/ui/DataArrayView.cpp
  review/ui/UReview.cpp
)
