/*
 * Picks the visibility attribute for public classes: DLL export or import on Windows, default
 * visibility elsewhere.
 */
#ifndef VESK_AUDIO_EXPORT_H
#define VESK_AUDIO_EXPORT_H

#if defined(_WIN32)
#if defined(VESK_AUDIO_BUILDING)
#define VESK_AUDIO_EXPORT __declspec(dllexport)
#else
#define VESK_AUDIO_EXPORT __declspec(dllimport)
#endif
#else
#define VESK_AUDIO_EXPORT __attribute__((visibility("default")))
#endif

#endif  // VESK_AUDIO_EXPORT_H
