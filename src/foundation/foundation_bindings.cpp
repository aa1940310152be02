#include "foundation/foundation_bindings.h"

#include "app/bind/Bind.h"
#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/MathUtils.h"
#include "foundation/Message.h"
#include "foundation/SplinePath.h"
#include "foundation/Vector3.h"

#include <cstdint>

namespace {

using Spline = SplinePath<float>;

// Bound as a method; the script has no use for the sector count.
void CalculateGradient(Spline& spline, bool closed) { spline.CalculateGradient(closed); }

}  // namespace

void RegisterValueScriptClasses(lua_State* L)
{
    using AddValue = void (Spline::*)(const float&);
    Bind::Class<Spline>(L, "Spline")
        .constructor<>()
        .def("addKey", static_cast<AddValue>(&Spline::addKey))
        .def("getFrame", &Spline::getFrame)
        .def("getGlobalFrame", &Spline::getGlobalFrame)
        .def("getGradient", &Spline::getGradient)
        .def("getSectors", &Spline::getSectors)
        .def("Clear", &Spline::Clear)
        .def("CalculateGradient", &CalculateGradient);

    Bind::Class<IPoint>(L, "IPoint")
        .constructor<int, int>()
        .def_readwrite("x", &IPoint::x)
        .def_readwrite("y", &IPoint::y)
        .def("Add", [](IPoint& self, const IPoint& other) -> IPoint& { return self += other; })
        .def("__add", [](const IPoint& a, const IPoint& b) { return a + b; })
        .def("__sub", [](const IPoint& a, const IPoint& b) { return a - b; });

    // Components out of 0 .. 255 saturate.
    using Byte = std::uint8_t;
    Bind::Class<Color>(L, "Color")
        .constructor<Byte, Byte, Byte, Byte>()
        .constructor<Byte, Byte, Byte>()
        .def_readwrite("r", &Color::r)
        .def_readwrite("g", &Color::g)
        .def_readwrite("b", &Color::b)
        .def_readwrite("a", &Color::a);
}

void RegisterVector3ScriptClass(lua_State* L)
{
    using math::Vector3;
    Bind::Class<Vector3>(L, "Vector3")
        .constructor<const Vector3&>()
        .constructor<float, float, float>()
        .def_readwrite("x", &Vector3::x)
        .def_readwrite("y", &Vector3::y)
        .def_readwrite("z", &Vector3::z)
        .def("__add", [](const Vector3& a, const Vector3& b) { return a + b; })
        .def("__sub", [](const Vector3& a, const Vector3& b) { return a - b; })
        .def("__mul", [](const Vector3& v, float s) { return v * s; })
        .def("__div", [](const Vector3& v, float s) { return v / s; })
        .def("Normalize", &Vector3::Normalize)
        .def("Distance", &Vector3::Distance)
        .def("Length", &Vector3::Length);
}

void RegisterFPointScriptClass(lua_State* L)
{
    Bind::Class<FPoint>(L, "FPoint")
        .constructor<const FPoint&>()
        .constructor<const IPoint&>()
        .constructor<float, float>()
        .def_readwrite("x", &FPoint::x)
        .def_readwrite("y", &FPoint::y);
}

void RegisterMathScriptFunctions(lua_State* L)
{
    using Interpolation = float (*)(float, float, float);
    Bind::Module(L)
        .def("getPeriod", &math::GetPeriod)
        .def("ease", &math::ease)
        .def("lerp", static_cast<Interpolation>(&math::Lerp));
}

void RegisterMessageScriptClasses(lua_State* L)
{
    using IsPublisher = bool (Message::*)(const std::string&) const;
    using IsPublisherAndData = bool (Message::*)(const std::string&, const std::string&) const;
    using Variables = VariableSet& (Message::*)();

    Bind::Class<Message>(L, "Message")
        .constructor<const std::string&>()
        .constructor<const std::string&, const std::string&>()
        .constructor<const std::string&, int>()
        .constructor<const std::string&, const std::string&, int>()
        .def("is", static_cast<IsPublisherAndData>(&Message::is))
        .def("is", static_cast<IsPublisher>(&Message::is))
        .def("getVariables", static_cast<Variables>(&Message::getVariables))
        .def("getIntegerParam", &Message::getIntegerParam)
        .def("getData", &Message::getData)
        .def("getPublisher", &Message::getPublisher)
        .def("getTargetLayer", &Message::getTargetLayer)
        .def("setTargetLayer", &Message::setTargetLayer);

    Bind::Class<VariableSet>(L, "VariableSet")
        .constructor<>()
        .def("getBool", &VariableSet::getBool)
        .def("getInt", &VariableSet::getInt)
        .def("getFloat", &VariableSet::getFloat)
        .def("getString", &VariableSet::getString)
        .def("getColor", &VariableSet::getColor)
        .def("getPoint", &VariableSet::getPoint)
        .def("getVector3", &VariableSet::getVector3)
        .def("setBool", &VariableSet::setBool)
        .def("setInt", &VariableSet::setInt)
        .def("setFloat", &VariableSet::setFloat)
        .def("setString", &VariableSet::setString)
        .def("setColor", &VariableSet::setColor)
        .def("setPoint", &VariableSet::setPoint)
        .def("setVector3", &VariableSet::setVector3)
        .def("reset", &VariableSet::reset)
        .def("eraseName", &VariableSet::eraseName)
        .def("findName", &VariableSet::findName);
}
