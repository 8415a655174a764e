// The shell folder the forbidden include names.
