// The lifetime of an image's static objects.
#pragma once

void RunStaticConstructors();
void RunStaticDestructors();
