# What `find_package(Zenop)` reads in an installed prefix.

include(CMakePackageConfigHelpers)

# Every installed library, each a component of the package; Velumo among them when it is built.
get_property(ZENOP_PACKAGE_LIBRARIES GLOBAL PROPERTY ZENOP_LIBRARIES)
add_custom_target(libraries DEPENDS ${ZENOP_PACKAGE_LIBRARIES})

set(destination ${CMAKE_INSTALL_LIBDIR}/cmake/Zenop)
configure_package_config_file(cmake/ZenopConfig.cmake.in ZenopConfig.cmake INSTALL_DESTINATION ${destination}
    PATH_VARS CMAKE_INSTALL_INCLUDEDIR)
write_basic_package_version_file(ZenopConfigVersion.cmake COMPATIBILITY SameMajorVersion)

install(EXPORT ZenopTargets NAMESPACE Zenop:: DESTINATION ${destination})
install(FILES ${PROJECT_BINARY_DIR}/ZenopConfig.cmake ${PROJECT_BINARY_DIR}/ZenopConfigVersion.cmake
    DESTINATION ${destination})
