#pragma once

class LoadedLibrary;

// The filter "only new and changed": keeps top, supplemented and new entries in their order and
// parks the full list until it is removed. Counters are left alone: they describe the library.
namespace ItemFilter {
void apply(LoadedLibrary& library);
void remove(LoadedLibrary& library);
bool keeps(char flag);
} // namespace ItemFilter
