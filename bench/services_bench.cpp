// Cost of the file and cipher services: the native cipher a log record goes through, and
// the save-string cipher.
#include <benchmark/benchmark.h>

#include <string>

#include "game/services/CFileUtil.h"
#include "game/services/ExternalLib.h"

namespace {

// A statistics record of the usual size (about 330 bytes).
const std::string kRecord =
    R"x({"ksid":0,"active_sid":0,"uid":"5f0c6f8e-1b2a-4c3d-9e8f-0a1b2c3d4e5f","aid":0,)x"
    R"x("timestamp":1700000000,"did":"38400000-8cf0-11bd-b23e-10b96e40000d",)x"
    R"x("os":"Linux_6.1.0-18-amd64_Debian_GNU%2fLinux_12_(bookworm)",)x"
    R"x("device":"Standard_PC_(Q35_%2b_ICH9","app_id":"","client_version":"0.1",)x"
    R"x("cb_count":"001","log_type":"zellikevent","operate":"14-CLOUD_CLEAR_X_Y","pos":[3, -2]})x";

// The output string outlives the iterations, so each call writes into the string the previous one
// left behind.
void BM_EncryptUrl(benchmark::State& state) {
    std::string out;
    for (auto _ : state) {
        game::ExternalLib::EncryptUrl(kRecord, out);
        benchmark::DoNotOptimize(out.data());
    }
    // Read after the loop, so it reports the size of the last encrypted record, one record and not
    // a total.
    state.counters["out_bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_EncryptUrl);

void BM_DecryptUrl(benchmark::State& state) {
    std::string sealed, out;
    // The input is encrypted once before the loop, so only decryption is timed.
    game::ExternalLib::EncryptUrl(kRecord, sealed);
    for (auto _ : state) {
        game::ExternalLib::DecryptUrl(sealed, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_DecryptUrl);

void BM_SaveStringEncrypt(benchmark::State& state) {
    // Built outside the loop: 64 or 4096 equal bytes, depending on the Arg.
    const std::vector<std::uint8_t> bytes(static_cast<size_t>(state.range(0)), 0x5A);
    for (auto _ : state)
        benchmark::DoNotOptimize(game::CFileUtil::Encrypt(bytes));
    // Bytes over all iterations, from which the library prints a throughput that can be compared
    // between the two sizes.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveStringEncrypt)->Arg(64)->Arg(4096);

}  // namespace
