// Placeholder translation unit: a module is made of its core library.
