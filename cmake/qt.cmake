# The Linux program: the core on the Qt 6 backend.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
