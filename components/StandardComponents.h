#pragma once

// Makes the component library's classes known to layouts by name. Safe to call more than once.
void RegisterStandardComponents();
