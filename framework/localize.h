#pragma once
// Shows the translation of a term on the label of its object, and again whenever the language changes.
#include <string>

#include "engine/component.h"

namespace Framework {

class Localize : public Engine::Component {
public:
    // The term shown; empty shows nothing.
    const std::string& Term() const { return term_; }
    void SetTerm(std::string term);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply();
    std::string term_;
};

}  // namespace Framework
