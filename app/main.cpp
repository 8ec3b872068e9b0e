/*
 * Hands control to QuillApp and returns its result as the exit code.
 */
#include "app/QuillApp.h"

int main() { return QuillApp(); }
