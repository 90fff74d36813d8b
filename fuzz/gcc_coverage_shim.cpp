// Edge feedback for GCC-instrumented code. GCC's -fsanitize-coverage=trace-pc
// calls __sanitizer_cov_trace_pc at every block; current libFuzzer refuses
// that hook, so the build weakens its copy and this one counts the caller's
// address into an inline 8-bit counter table that libFuzzer reads as usual.
#include <cstddef>
#include <cstdint>

extern "C" {
void __sanitizer_cov_8bit_counters_init(std::uint8_t* start, std::uint8_t* stop);
void __sanitizer_cov_pcs_init(const std::uintptr_t* start, const std::uintptr_t* stop);
}

namespace {
constexpr std::size_t kSlots = std::size_t{1} << 18;
alignas(64) std::uint8_t counters[kSlots];
std::uintptr_t pc_table[2 * kSlots];  // pairs of (pc, flags), only sized to match
}  // namespace

extern "C" {

__attribute__((no_sanitize_address, no_sanitize_undefined)) void __sanitizer_cov_trace_pc() {
  const auto pc = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
  ++counters[(pc ^ (pc >> 18)) & (kSlots - 1)];
}

// Floating-point comparisons have no libFuzzer hook and carry nothing it uses.
void __sanitizer_cov_trace_cmpf(float, float) {}
void __sanitizer_cov_trace_cmpd(double, double) {}

int LLVMFuzzerInitialize(int*, char***) {
  __sanitizer_cov_8bit_counters_init(counters, counters + kSlots);
  __sanitizer_cov_pcs_init(pc_table, pc_table + 2 * kSlots);
  return 0;
}
}
