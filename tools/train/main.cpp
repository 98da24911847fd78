// train: the opponents' policy tool.
//   train handset --out FILE   writes the hand-set stand-in policy (steer at the target, full throttle)
#include <cstdio>
#include <exception>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/ml/PolicyFile.h"
#include "train/HandSetPolicy.h"

int main(int argc, char** argv) {
    CLI::App app{"train: makes the opponents' driving policies"};
    app.require_subcommand(1);
    std::string handsetOut;
    CLI::App* handset = app.add_subcommand("handset", "write the hand-set stand-in policy (not trained)");
    handset->add_option("--out", handsetOut, "policy file to write")->required();
    CLI11_PARSE(app, argc, argv);
    try {
        if (*handset) {
            engine::PolicyFile::save(train::MakeHandSetPolicy(), handsetOut);
            std::printf("train: wrote the hand-set stand-in policy to %s\n", handsetOut.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "train: %s\n", e.what());
        return 1;
    }
    return 0;
}
