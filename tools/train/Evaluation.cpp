#include "train/Evaluation.h"

namespace train {

int RunEvaluation(const EvaluationRequest&, std::FILE* out) {
    std::fprintf(out, "train evaluate: not built yet\n");
    return 1;
}

}  // namespace train
