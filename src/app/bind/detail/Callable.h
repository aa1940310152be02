/*
 * Turns a C++ callable into an Overload, which the dispatcher asks for its arity, match cost and
 * signature before calling it. make_overload deduces the result and parameter types through
 * FunctionTraits, and FunctionOverload uses them to fix a converter and a stack index for each
 * parameter at compile time. Run match before call: most converters read the stack slot in get
 * without testing its type again.
 */
#pragma once

// Overloads built from C++ callables: free functions, member functions (the
// object is the first script argument), member data and lambdas.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "app/bind/detail/Convert.h"

namespace Bind {
namespace detail {

template <class R, class... A>
struct Signature {
    using Result = R;
    using Args = std::tuple<A...>;
};

template <class F>
struct CallableTraits;

template <class R, class... A>
struct CallableTraits<R (*)(A...)> : Signature<R, A...> {};
template <class R, class... A>
struct CallableTraits<R (*)(A...) noexcept> : Signature<R, A...> {};
template <class R, class C, class... A>
struct CallableTraits<R (C::*)(A...)> : Signature<R, C&, A...> {};
template <class R, class C, class... A>
struct CallableTraits<R (C::*)(A...) noexcept> : Signature<R, C&, A...> {};
// The object arrives as const C&, but Param strips const and reference, so const and non-const
// methods share one converter.
template <class R, class C, class... A>
struct CallableTraits<R (C::*)(A...) const> : Signature<R, const C&, A...> {};
template <class R, class C, class... A>
struct CallableTraits<R (C::*)(A...) const noexcept> : Signature<R, const C&, A...> {};

// Function and member function pointers as they are; for a lambda,
// &F::operator() is a member function of the closure type, and the closure
// itself is not a script argument.
template <class F, class = void>
struct FunctionTraits : CallableTraits<F> {};

// Chosen when F has exactly one, non-template operator(). For an overloaded or generic one the
// address is ambiguous, and the primary template is used, which has no traits for it.
template <class F>
struct FunctionTraits<F, std::void_t<decltype(&F::operator())>> {
    using Member = CallableTraits<decltype(&F::operator())>;
    template <class Tuple>
    struct DropFirst;
    template <class First, class... Rest>
    struct DropFirst<std::tuple<First, Rest...>> {
        using type = std::tuple<Rest...>;
    };
    using Result = typename Member::Result;
    using Args = typename DropFirst<typename Member::Args>::type;
};

template <class T>
constexpr bool injected_v = is_injected<std::remove_cv_t<std::remove_reference_t<T>>>::value;

// Stack index of every parameter; injected ones take none (0).
template <class... A>
constexpr std::array<int, sizeof...(A)> stack_indexes() {
    std::array<int, sizeof...(A)> out{};
    // Lua's stack starts at 1. Parameters (int, lua_State*, float) give {1, 0, 2}: the state takes
    // no slot, so the float is the second script argument.
    int next = 1;
    std::size_t i = 0;
    ((out[i++] = injected_v<A> ? 0 : next++), ...);
    return out;
}

template <class F, class R, class Args>
class FunctionOverload;

template <class F, class R, class... A>
class FunctionOverload<F, R, std::tuple<A...>> final : public Overload {
public:
    explicit FunctionOverload(F f) : f_(std::move(f)) {}

    int arity() const override { return kArity; }
    int match(lua_State* L) const override { return match(L, std::index_sequence_for<A...>{}); }
    int call(lua_State* L) const override { return call(L, std::index_sequence_for<A...>{}); }
    std::string signature() const override {
        std::string out;
        ((out += injected_v<A> ? "" : (out.empty() ? "" : ", ") + Param<A>::name()), ...);
        return "(" + out + ")";
    }

private:
    // Counts script arguments only, as dispatch compares it with the number of values on the
    // stack.
    static constexpr int kArity = (0 + ... + (injected_v<A> ? 0 : 1));
    static constexpr std::array<int, sizeof...(A)> kIndex = stack_indexes<A...>();

    // Sums the parameters' costs: a number and an Object parameter given (3, "x") cost 0 + 100 =
    // 100. After the first misfit the remaining parameters are not tested and the result is -1.
    template <std::size_t... I>
    int match(lua_State* L, std::index_sequence<I...>) const {
        int total = 0;
        bool fits = true;
        auto add = [&](int cost) {
            if (cost < 0)
                fits = false;
            else
                total += cost;
        };
        ((fits ? add(Param<A>::match(L, kIndex[I])) : void()), ...);
        (void)L;
        (void)add;
        return fits ? total : -1;
    }

    template <std::size_t... I>
    int call(lua_State* L, std::index_sequence<I...>) const {
        if constexpr (std::is_void_v<R>) {
            std::invoke(f_, Param<A>::get(L, kIndex[I])...);
            return 0;
        } else {
            // R is passed on as declared, so a T& result of a bound class is pushed as a reference
            // to the object, not as a copy.
            return push_result<R>(L, std::invoke(f_, Param<A>::get(L, kIndex[I])...));
        }
    }

    F f_;
};

template <class F>
std::unique_ptr<Overload> make_overload(F f) {
    using Traits = FunctionTraits<F>;
    return std::make_unique<FunctionOverload<F, typename Traits::Result, typename Traits::Args>>(
        std::move(f));
}

template <class T, class... A>
std::unique_ptr<Overload> make_value_constructor() {
    // The state is injected, so script arguments begin with A. The lambda pushes the new object
    // itself; the converter of Pushed then adds nothing and reports one result.
    return make_overload([](lua_State* L, A... args) {
        push_instance<ValueInstance<T>>(L, class_info<T>(), &class_info<T>(), std::forward<A>(args)...);
        return Pushed{};
    });
}

template <class T, class... A>
std::unique_ptr<Overload> make_shared_constructor() {
    // The std::shared_ptr result goes through its normal converter, so the script's value shares
    // ownership.
    return make_overload([](A... args) { return std::make_shared<T>(std::forward<A>(args)...); });
}

}  // namespace detail
}  // namespace Bind
