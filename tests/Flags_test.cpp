// Filled in with the Flags family.
