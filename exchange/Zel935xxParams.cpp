#include "exchange/Zel935xxParams.h"

#include "model/ZelParameters.h"

namespace zel {
namespace {

// A document's groups are one level deep (two under "COMMSET"); anything deeper than this is
// not a configuration the family 1 image can hold and is left out.
constexpr int kMaxDepth = 8;

ParamList Copy(const TZelParameters* list, int depth) {
    ParamList out;
    if (list == nullptr || depth > kMaxDepth) return out;
    for (const TZelParameter& p : list->Items()) {
        ParamNode node{p.Id, p.Value, {}};
        node.Members = Copy(p.Parameters.get(), depth + 1);
        out.push_back(std::move(node));
    }
    return out;
}

std::unique_ptr<TZelParameter> Build(const ParamNode& node, int depth) {
    auto parameter = std::make_unique<TZelParameter>(node.Id, node.Value);
    if (!node.Members.empty() && depth < kMaxDepth) {
        parameter->Parameters = std::make_unique<TZelParameters>();
        for (const ParamNode& member : node.Members)
            parameter->Parameters->Add(Build(member, depth + 1));
    }
    return parameter;
}

}  // namespace

ParamList ToParamTree(const TZelParameters* list) { return Copy(list, 0); }

void AppendParamTree(TZelParameters& list, const ParamNode& node) { list.Add(Build(node, 0)); }

void AppendParamTree(std::unique_ptr<TZelParameters>& list, const ParamNode& node) {
    if (!list) list = std::make_unique<TZelParameters>();
    AppendParamTree(*list, node);
}

}  // namespace zel
