// The window lands with its description.
