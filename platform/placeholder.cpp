// The layer lands with the window.
