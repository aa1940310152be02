#include "foundation/foundation_bindings.h"

#include "app/bind/Bind.h"
#include "foundation/Message.h"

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
