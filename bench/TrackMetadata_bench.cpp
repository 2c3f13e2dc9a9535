// Filled in with the TrackMetadata family.
