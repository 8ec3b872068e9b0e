// Keeps the library non-empty until the reader and writer arrive.
namespace rtf {
int placeholder() { return 0; }
}
