"""The form compiler. docs/forms.md describes its language."""
