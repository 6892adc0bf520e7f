# The layers of the tree, lowest first. An area may use (link and include)
# its own layer and the ones before it, never one after it: the engine layer
# knows no game folder, core/ knows no screen, and so on up to app/. Tests
# and benchmarks stand above everything. The order is also the order in
# which the top-level CMakeLists adds the areas.
set(BOLTHAVEN_AREAS
  platform/engine
  platform/store
  platform/physics
  platform/pathfinding
  platform/net
  server
  platform/render
  platform/audio
  platform/input
  platform/ui
  platform/discord
  content
  core settings player robots weapons economy progression online ui
  app
)

# The area a path of the tree (relative to the project root) belongs to, or
# "" when it is in none (tests, benchmarks, generated headers): the longest
# area that is a prefix of the path.
function(bh_area_of path out)
  set(best "")
  set(bestLength 0)
  foreach(area IN LISTS BOLTHAVEN_AREAS)
    string(FIND "${path}/" "${area}/" position)
    string(LENGTH "${area}" length)
    if(position EQUAL 0 AND length GREATER bestLength)
      set(best "${area}")
      set(bestLength ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()
