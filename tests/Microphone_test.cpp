// Filled in with the Microphone family.
