// Linked into the sanitizer build's programs only. Mesa unloads its GL driver when the
// display closes, and LeakSanitizer then sees the driver's process-long state as leaks
// with no module to name; keeping every library mapped lets those caches stay reachable.
extern "C" int dlclose(void*) {
    return 0;
}
