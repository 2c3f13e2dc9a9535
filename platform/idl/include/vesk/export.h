#ifndef VESK_IDL_EXPORT_H
#define VESK_IDL_EXPORT_H

#if defined(_WIN32)
#if defined(VESK_IDL_BUILDING)
#define VESK_IDL_EXPORT __declspec(dllexport)
#else
#define VESK_IDL_EXPORT __declspec(dllimport)
#endif
#else
#define VESK_IDL_EXPORT __attribute__((visibility("default")))
#endif

#endif  // VESK_IDL_EXPORT_H
