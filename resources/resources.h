// The add-in's resources, which it hands the platform when it is loaded.
#ifndef TAVIXL_RESOURCES_RESOURCES_H
#define TAVIXL_RESOURCES_RESOURCES_H

#include <win16/module_resources.h>

extern const ModuleResources tavixlResources;

#endif
