// A planted fault for the address-sanitizer build: its report must name this file
// and the line below, which it does only when the build carries line tables and a
// symbolizer is at hand. A report without them points at bare addresses.
#include <memory>

int main()
{
    auto values = std::make_unique<int[]> (4);
    volatile int index = 4;
    return values[index]; // reads one past the end
}
