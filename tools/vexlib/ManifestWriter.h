#pragma once

#include "Manifest.h"

#include <string>

// library.toml text for a manifest, in the order and form an author would write it by hand.
std::string manifestToml(const Manifest& manifest);
