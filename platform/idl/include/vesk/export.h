#ifndef VESK_IDL_EXPORT_H
#define VESK_IDL_EXPORT_H

// Exported from the shared library; the build hides every other symbol.
#define VESK_IDL_EXPORT __attribute__((visibility("default")))

#endif  // VESK_IDL_EXPORT_H
