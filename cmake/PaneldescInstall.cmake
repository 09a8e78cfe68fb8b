# How a layer of the library is installed: its library under the exported name paneldesc::<layer>, and its
# public headers, which keep their paneldesc/<layer>/ prefix under the include folder.

function(paneldesc_install_layer layer)
  set(target paneldesc_${layer})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${layer} VERSION ${PROJECT_VERSION}
                                             SOVERSION ${PROJECT_VERSION_MAJOR})
  target_include_directories(${target} PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  # A shared layer finds the layers it links beside itself, wherever the prefix is.
  if(BUILD_SHARED_LIBS)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  endif()
  if(NOT PANEL_INSTALL)
    return()
  endif()
  install(TARGETS ${target} EXPORT paneldescTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development)
  install(DIRECTORY include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)
endfunction()
