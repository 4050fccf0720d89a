"""Drives the machine as a user would, and looks at what it shows and stores."""
