#pragma once
// Reads a page turner's element: every required attribute or child that is
// missing is logged in one line naming it and takes its default (0, an empty
// text, a zero vector).

#include <string>
#include <vector>

#include "foundation/IRect.h"
#include "foundation/Vector3.h"

class TiXmlElement;

class PageTurnerSettings {
public:
    // The largest render target side a turner asks for.
    static constexpr int kMaxTargetSide = 2048;

    PageTurnerSettings(const TiXmlElement* element, std::string owner);

    int RequiredInt(const char* name);
    float RequiredFloat(const char* name);
    float FloatOr(const char* name, float fallback) const;
    std::string RequiredString(const char* name);
    // "true" or "1".
    bool RequiredFlag(const char* name);
    // A child with "x", "y", "width", "height".
    IRect RequiredRect(const char* child);
    // A child with "x", "y", "z"; the fallback when the child is missing.
    math::Vector3 RequiredVector(const char* child, const math::Vector3& fallback = math::Vector3());
    // Read only when present; the fallback otherwise, without a log line.
    math::Vector3 VectorOr(const char* child, const math::Vector3& fallback) const;
    // Every child of the child, each with "x", "y", "width", "height".
    std::vector<IRect> Rects(const char* child) const;
    const TiXmlElement* Child(const char* name) const;

    void Missing(const std::string& what) const;
    const std::string& Owner() const { return owner_; }

private:
    const TiXmlElement* element_;
    std::string owner_;
};

// A target side the turners accept: above 0 and at most kMaxTargetSide.
bool IsUsableTargetSize(int width, int height);
