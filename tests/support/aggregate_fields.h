/*
 * Calls a function once for each member of a plain struct, working everything out at compile time.
 * fieldCount finds the number of members by trying ever longer brace initialisers made of
 * AnyMember placeholders. forEachField uses that number to pick one branch of a long if constexpr
 * ladder, which binds the members to the names m0, m1 and so on and hands them to visitAll. The
 * KVX_FIELDS macros supply the name lists and are undefined again at the end, so they do not leak
 * into files that include this header. There is no state at run time; a struct that does not fit
 * is rejected by the compiler.
 */
#pragma once
// The data members of a plain struct, one by one, without naming them: the number of
// members is the longest brace initialiser the struct accepts, and a structured binding
// of that many names reaches each. For the tests that walk the hook tables the modules
// publish. Works on aggregates of up to kMaxFields members whose members are all public
// and declared in the struct itself (no base with members).
#include <cstddef>
#include <type_traits>
#include <utility>

namespace kvx::test::fields {

// The highest rung of the ladder in forEachField, and also the point where count gives up. To
// raise it, add the matching KVX_FIELDS macro, its branch in forEachField and its #undef as well.
// Raising the constant alone would let a larger struct pass the size check, match no branch and be
// skipped without a word.
inline constexpr std::size_t kMaxFields = 128;

// Converts to anything, in unevaluated contexts only.
struct AnyMember
{
    // The conversion target is deduced from the member being initialised, so an int member asks
    // for int and a text member for its own class, with no narrowing that braces would reject. It
    // must stay implicit, because members of an aggregate are copy-initialised. It is declared
    // without a body, which is enough while it appears only inside a requires expression; a real
    // call would fail to link.
    template<typename T> operator T() const;
};

// Ignores its index and always names AnyMember. Its use is in pack expansion: Any<I> {}... needs
// something that depends on I, and this turns a pack of three indices into three placeholder
// objects.
template<std::size_t> using Any = AnyMember;

// Tells whether T can be written as a brace initialiser with as many values as there are indices
// in I. The index_sequence argument is there only so that the pack can be deduced; the values of
// the indices play no part. For index_sequence<0, 1, 2> the question is whether T { Any<0> {},
// Any<1> {}, Any<2> {} } compiles, which holds for a struct of three or more simple members, since
// members left over are default-initialised or value-initialised.
template<typename T, std::size_t... I> constexpr bool bracedFrom(std::index_sequence<I...>)
{
    // Because T is a template parameter, an initialiser that does not compile makes the requires
    // expression false instead of stopping the build. The search in count depends on that, as it
    // normally ends on such a failure. Nothing in here is evaluated, so no T is ever constructed.
    return requires
    {
        T { Any<I> {}... };
    };
}

// Searches upwards from N for the first length that T does not accept. With three int members, N =
// 0, 1 and 2 find that one, two and three values fit; N = 3 finds that four do not, and 3 is
// returned. An empty struct refuses even one value and gives 0. What is counted is initialisers,
// so the result equals the number of members only where each takes exactly one; a built-in array
// cannot be the target of a conversion and would take one for each element.
template<typename T, std::size_t N = 0> constexpr std::size_t count()
{
    // The first test bounds the recursion. A struct of 128 members stops at N = 128, because 129
    // values do not fit. A larger one still accepts 129, goes on to N = 129 and stops there by the
    // limit. The result 129 therefore means "more than 128" and not an exact count, which is
    // enough for forEachField to refuse it.
    if constexpr (N > kMaxFields || !bracedFrom<T>(std::make_index_sequence<N + 1> {}))
        return N;
    else
        return count<T, N + 1>();
}

// The number of data members of `T`.
template<typename T> constexpr std::size_t fieldCount()
{
    // For a class with its own constructors, braces would call those constructors, and the search
    // would measure their parameters instead of the data members. The check stops that before
    // count is used.
    static_assert(std::is_aggregate_v<T>, "only a plain struct can be walked");
    return count<T>();
}

// Takes members of different types as one pack, so f has to accept every one of them, usually as a
// generic lambda. The fold over the comma operator runs the calls from left to right, which is
// what gives forEachField its declaration order, and it drops whatever f returns. f is taken by
// reference, so a callable that counts or collects keeps its state from one member to the next.
// The members are references too, so f can change them in place.
template<typename F, typename... M> void visitAll(F &f, M &...members)
{
    (f(members), ...);
}

// The number in a macro's name is how many names it yields, so the last one is always one lower:
// KVX_FIELDS_1 is m0 alone. Each further macro is the one before plus a single name, so every
// macro in the chain has to exist where a longer one is used. A gap would leave the missing
// macro's own name in the list in place of the members below it.
#define KVX_FIELDS_1 m0
#define KVX_FIELDS_2 KVX_FIELDS_1, m1
// Expands step by step: KVX_FIELDS_2, m2 becomes KVX_FIELDS_1, m1, m2 and then m0, m1, m2. The
// commas are part of the result, so the same text serves both as a list of bindings and as a list
// of arguments.
#define KVX_FIELDS_3 KVX_FIELDS_2, m2
#define KVX_FIELDS_4 KVX_FIELDS_3, m3
#define KVX_FIELDS_5 KVX_FIELDS_4, m4
#define KVX_FIELDS_6 KVX_FIELDS_5, m5
#define KVX_FIELDS_7 KVX_FIELDS_6, m6
#define KVX_FIELDS_8 KVX_FIELDS_7, m7
#define KVX_FIELDS_9 KVX_FIELDS_8, m8
#define KVX_FIELDS_10 KVX_FIELDS_9, m9
#define KVX_FIELDS_11 KVX_FIELDS_10, m10
#define KVX_FIELDS_12 KVX_FIELDS_11, m11
#define KVX_FIELDS_13 KVX_FIELDS_12, m12
#define KVX_FIELDS_14 KVX_FIELDS_13, m13
#define KVX_FIELDS_15 KVX_FIELDS_14, m14
#define KVX_FIELDS_16 KVX_FIELDS_15, m15
#define KVX_FIELDS_17 KVX_FIELDS_16, m16
#define KVX_FIELDS_18 KVX_FIELDS_17, m17
#define KVX_FIELDS_19 KVX_FIELDS_18, m18
#define KVX_FIELDS_20 KVX_FIELDS_19, m19
#define KVX_FIELDS_21 KVX_FIELDS_20, m20
#define KVX_FIELDS_22 KVX_FIELDS_21, m21
#define KVX_FIELDS_23 KVX_FIELDS_22, m22
#define KVX_FIELDS_24 KVX_FIELDS_23, m23
#define KVX_FIELDS_25 KVX_FIELDS_24, m24
#define KVX_FIELDS_26 KVX_FIELDS_25, m25
#define KVX_FIELDS_27 KVX_FIELDS_26, m26
#define KVX_FIELDS_28 KVX_FIELDS_27, m27
#define KVX_FIELDS_29 KVX_FIELDS_28, m28
#define KVX_FIELDS_30 KVX_FIELDS_29, m29
#define KVX_FIELDS_31 KVX_FIELDS_30, m30
#define KVX_FIELDS_32 KVX_FIELDS_31, m31
#define KVX_FIELDS_33 KVX_FIELDS_32, m32
#define KVX_FIELDS_34 KVX_FIELDS_33, m33
#define KVX_FIELDS_35 KVX_FIELDS_34, m34
#define KVX_FIELDS_36 KVX_FIELDS_35, m35
#define KVX_FIELDS_37 KVX_FIELDS_36, m36
#define KVX_FIELDS_38 KVX_FIELDS_37, m37
#define KVX_FIELDS_39 KVX_FIELDS_38, m38
#define KVX_FIELDS_40 KVX_FIELDS_39, m39
#define KVX_FIELDS_41 KVX_FIELDS_40, m40
#define KVX_FIELDS_42 KVX_FIELDS_41, m41
#define KVX_FIELDS_43 KVX_FIELDS_42, m42
#define KVX_FIELDS_44 KVX_FIELDS_43, m43
#define KVX_FIELDS_45 KVX_FIELDS_44, m44
#define KVX_FIELDS_46 KVX_FIELDS_45, m45
#define KVX_FIELDS_47 KVX_FIELDS_46, m46
#define KVX_FIELDS_48 KVX_FIELDS_47, m47
#define KVX_FIELDS_49 KVX_FIELDS_48, m48
#define KVX_FIELDS_50 KVX_FIELDS_49, m49
#define KVX_FIELDS_51 KVX_FIELDS_50, m50
#define KVX_FIELDS_52 KVX_FIELDS_51, m51
#define KVX_FIELDS_53 KVX_FIELDS_52, m52
#define KVX_FIELDS_54 KVX_FIELDS_53, m53
#define KVX_FIELDS_55 KVX_FIELDS_54, m54
#define KVX_FIELDS_56 KVX_FIELDS_55, m55
#define KVX_FIELDS_57 KVX_FIELDS_56, m56
#define KVX_FIELDS_58 KVX_FIELDS_57, m57
#define KVX_FIELDS_59 KVX_FIELDS_58, m58
#define KVX_FIELDS_60 KVX_FIELDS_59, m59
#define KVX_FIELDS_61 KVX_FIELDS_60, m60
#define KVX_FIELDS_62 KVX_FIELDS_61, m61
#define KVX_FIELDS_63 KVX_FIELDS_62, m62
// Halfway up the chain: this yields m0 to m63. The preprocessor expands these lists as it reads
// forEachField, not when the template is instantiated, which is why they can be undefined right
// after that function.
#define KVX_FIELDS_64 KVX_FIELDS_63, m63
#define KVX_FIELDS_65 KVX_FIELDS_64, m64
#define KVX_FIELDS_66 KVX_FIELDS_65, m65
#define KVX_FIELDS_67 KVX_FIELDS_66, m66
#define KVX_FIELDS_68 KVX_FIELDS_67, m67
#define KVX_FIELDS_69 KVX_FIELDS_68, m68
#define KVX_FIELDS_70 KVX_FIELDS_69, m69
#define KVX_FIELDS_71 KVX_FIELDS_70, m70
#define KVX_FIELDS_72 KVX_FIELDS_71, m71
#define KVX_FIELDS_73 KVX_FIELDS_72, m72
#define KVX_FIELDS_74 KVX_FIELDS_73, m73
#define KVX_FIELDS_75 KVX_FIELDS_74, m74
#define KVX_FIELDS_76 KVX_FIELDS_75, m75
#define KVX_FIELDS_77 KVX_FIELDS_76, m76
#define KVX_FIELDS_78 KVX_FIELDS_77, m77
#define KVX_FIELDS_79 KVX_FIELDS_78, m78
#define KVX_FIELDS_80 KVX_FIELDS_79, m79
#define KVX_FIELDS_81 KVX_FIELDS_80, m80
#define KVX_FIELDS_82 KVX_FIELDS_81, m81
#define KVX_FIELDS_83 KVX_FIELDS_82, m82
#define KVX_FIELDS_84 KVX_FIELDS_83, m83
#define KVX_FIELDS_85 KVX_FIELDS_84, m84
#define KVX_FIELDS_86 KVX_FIELDS_85, m85
#define KVX_FIELDS_87 KVX_FIELDS_86, m86
#define KVX_FIELDS_88 KVX_FIELDS_87, m87
#define KVX_FIELDS_89 KVX_FIELDS_88, m88
#define KVX_FIELDS_90 KVX_FIELDS_89, m89
#define KVX_FIELDS_91 KVX_FIELDS_90, m90
#define KVX_FIELDS_92 KVX_FIELDS_91, m91
#define KVX_FIELDS_93 KVX_FIELDS_92, m92
#define KVX_FIELDS_94 KVX_FIELDS_93, m93
#define KVX_FIELDS_95 KVX_FIELDS_94, m94
#define KVX_FIELDS_96 KVX_FIELDS_95, m95
#define KVX_FIELDS_97 KVX_FIELDS_96, m96
#define KVX_FIELDS_98 KVX_FIELDS_97, m97
#define KVX_FIELDS_99 KVX_FIELDS_98, m98
#define KVX_FIELDS_100 KVX_FIELDS_99, m99
#define KVX_FIELDS_101 KVX_FIELDS_100, m100
#define KVX_FIELDS_102 KVX_FIELDS_101, m101
#define KVX_FIELDS_103 KVX_FIELDS_102, m102
#define KVX_FIELDS_104 KVX_FIELDS_103, m103
#define KVX_FIELDS_105 KVX_FIELDS_104, m104
#define KVX_FIELDS_106 KVX_FIELDS_105, m105
#define KVX_FIELDS_107 KVX_FIELDS_106, m106
#define KVX_FIELDS_108 KVX_FIELDS_107, m107
#define KVX_FIELDS_109 KVX_FIELDS_108, m108
#define KVX_FIELDS_110 KVX_FIELDS_109, m109
#define KVX_FIELDS_111 KVX_FIELDS_110, m110
#define KVX_FIELDS_112 KVX_FIELDS_111, m111
#define KVX_FIELDS_113 KVX_FIELDS_112, m112
#define KVX_FIELDS_114 KVX_FIELDS_113, m113
#define KVX_FIELDS_115 KVX_FIELDS_114, m114
#define KVX_FIELDS_116 KVX_FIELDS_115, m115
#define KVX_FIELDS_117 KVX_FIELDS_116, m116
#define KVX_FIELDS_118 KVX_FIELDS_117, m117
#define KVX_FIELDS_119 KVX_FIELDS_118, m118
#define KVX_FIELDS_120 KVX_FIELDS_119, m119
#define KVX_FIELDS_121 KVX_FIELDS_120, m120
#define KVX_FIELDS_122 KVX_FIELDS_121, m121
#define KVX_FIELDS_123 KVX_FIELDS_122, m122
#define KVX_FIELDS_124 KVX_FIELDS_123, m123
#define KVX_FIELDS_125 KVX_FIELDS_124, m124
#define KVX_FIELDS_126 KVX_FIELDS_125, m125
#define KVX_FIELDS_127 KVX_FIELDS_126, m126
// Yields m0 to m127 and has to match kMaxFields. The limit, this chain and the branches of
// forEachField all end at the same number.
#define KVX_FIELDS_128 KVX_FIELDS_127, m127

// Calls f(member) for each data member of `t`, in declaration order.
template<typename T, typename F> void forEachField(T &t, F &&f)
{
    // For a const object T is deduced as const. Removing that lets const and non-const objects of
    // one struct share the same count, while t itself stays const and its members reach f as
    // const.
    constexpr std::size_t n = fieldCount<std::remove_const_t<T>>();
    // The ladder has no final else, so a struct of more than 128 members, for which n is 129,
    // would match no branch and its members would go unvisited. This check turns that into a
    // compile error, and it refuses an empty struct in the same way.
    static_assert(n >= 1 && n <= kMaxFields, "more members than the ladder below reaches");
    // A structured binding must list exactly as many names as the struct has members, so only the
    // branch for the right n can compile. In a template, if constexpr discards the others without
    // instantiating them; a plain if would make every other binding an error. The empty branch for
    // 0 adds no further errors to the one from the check above.
    if constexpr (n == 0) {
    } else if constexpr (n == 1) {
        // Binding by reference makes the names stand for the members of t itself: nothing is
        // copied, and what f writes through them stays in the caller's object. The names live only
        // in this branch, so the next ones can use m0 again.
        auto &[KVX_FIELDS_1] = t;
        // f has a name here and is therefore an lvalue, even when the caller passed a temporary
        // lambda; visitAll can take it by plain reference, and the one callable serves all
        // members.
        visitAll(f, KVX_FIELDS_1);
    } else if constexpr (n == 2) {
        auto &[KVX_FIELDS_2] = t;
        visitAll(f, KVX_FIELDS_2);
    } else if constexpr (n == 3) {
        // For a struct declared as int a; float b; bool c; n is 3 and this becomes auto &[m0, m1,
        // m2] = t, with m0 standing for a, m1 for b and m2 for c. The call below then runs f(a),
        // f(b) and f(c) in that order.
        auto &[KVX_FIELDS_3] = t;
        visitAll(f, KVX_FIELDS_3);
    } else if constexpr (n == 4) {
        auto &[KVX_FIELDS_4] = t;
        visitAll(f, KVX_FIELDS_4);
    } else if constexpr (n == 5) {
        auto &[KVX_FIELDS_5] = t;
        visitAll(f, KVX_FIELDS_5);
    } else if constexpr (n == 6) {
        auto &[KVX_FIELDS_6] = t;
        visitAll(f, KVX_FIELDS_6);
    } else if constexpr (n == 7) {
        auto &[KVX_FIELDS_7] = t;
        visitAll(f, KVX_FIELDS_7);
    } else if constexpr (n == 8) {
        auto &[KVX_FIELDS_8] = t;
        visitAll(f, KVX_FIELDS_8);
    } else if constexpr (n == 9) {
        auto &[KVX_FIELDS_9] = t;
        visitAll(f, KVX_FIELDS_9);
    } else if constexpr (n == 10) {
        auto &[KVX_FIELDS_10] = t;
        visitAll(f, KVX_FIELDS_10);
    } else if constexpr (n == 11) {
        auto &[KVX_FIELDS_11] = t;
        visitAll(f, KVX_FIELDS_11);
    } else if constexpr (n == 12) {
        auto &[KVX_FIELDS_12] = t;
        visitAll(f, KVX_FIELDS_12);
    } else if constexpr (n == 13) {
        auto &[KVX_FIELDS_13] = t;
        visitAll(f, KVX_FIELDS_13);
    } else if constexpr (n == 14) {
        auto &[KVX_FIELDS_14] = t;
        visitAll(f, KVX_FIELDS_14);
    } else if constexpr (n == 15) {
        auto &[KVX_FIELDS_15] = t;
        visitAll(f, KVX_FIELDS_15);
    } else if constexpr (n == 16) {
        auto &[KVX_FIELDS_16] = t;
        visitAll(f, KVX_FIELDS_16);
    } else if constexpr (n == 17) {
        auto &[KVX_FIELDS_17] = t;
        visitAll(f, KVX_FIELDS_17);
    } else if constexpr (n == 18) {
        auto &[KVX_FIELDS_18] = t;
        visitAll(f, KVX_FIELDS_18);
    } else if constexpr (n == 19) {
        auto &[KVX_FIELDS_19] = t;
        visitAll(f, KVX_FIELDS_19);
    } else if constexpr (n == 20) {
        auto &[KVX_FIELDS_20] = t;
        visitAll(f, KVX_FIELDS_20);
    } else if constexpr (n == 21) {
        auto &[KVX_FIELDS_21] = t;
        visitAll(f, KVX_FIELDS_21);
    } else if constexpr (n == 22) {
        auto &[KVX_FIELDS_22] = t;
        visitAll(f, KVX_FIELDS_22);
    } else if constexpr (n == 23) {
        auto &[KVX_FIELDS_23] = t;
        visitAll(f, KVX_FIELDS_23);
    } else if constexpr (n == 24) {
        auto &[KVX_FIELDS_24] = t;
        visitAll(f, KVX_FIELDS_24);
    } else if constexpr (n == 25) {
        auto &[KVX_FIELDS_25] = t;
        visitAll(f, KVX_FIELDS_25);
    } else if constexpr (n == 26) {
        auto &[KVX_FIELDS_26] = t;
        visitAll(f, KVX_FIELDS_26);
    } else if constexpr (n == 27) {
        auto &[KVX_FIELDS_27] = t;
        visitAll(f, KVX_FIELDS_27);
    } else if constexpr (n == 28) {
        auto &[KVX_FIELDS_28] = t;
        visitAll(f, KVX_FIELDS_28);
    } else if constexpr (n == 29) {
        auto &[KVX_FIELDS_29] = t;
        visitAll(f, KVX_FIELDS_29);
    } else if constexpr (n == 30) {
        auto &[KVX_FIELDS_30] = t;
        visitAll(f, KVX_FIELDS_30);
    } else if constexpr (n == 31) {
        auto &[KVX_FIELDS_31] = t;
        visitAll(f, KVX_FIELDS_31);
    } else if constexpr (n == 32) {
        auto &[KVX_FIELDS_32] = t;
        visitAll(f, KVX_FIELDS_32);
    } else if constexpr (n == 33) {
        auto &[KVX_FIELDS_33] = t;
        visitAll(f, KVX_FIELDS_33);
    } else if constexpr (n == 34) {
        auto &[KVX_FIELDS_34] = t;
        visitAll(f, KVX_FIELDS_34);
    } else if constexpr (n == 35) {
        auto &[KVX_FIELDS_35] = t;
        visitAll(f, KVX_FIELDS_35);
    } else if constexpr (n == 36) {
        auto &[KVX_FIELDS_36] = t;
        visitAll(f, KVX_FIELDS_36);
    } else if constexpr (n == 37) {
        auto &[KVX_FIELDS_37] = t;
        visitAll(f, KVX_FIELDS_37);
    } else if constexpr (n == 38) {
        auto &[KVX_FIELDS_38] = t;
        visitAll(f, KVX_FIELDS_38);
    } else if constexpr (n == 39) {
        auto &[KVX_FIELDS_39] = t;
        visitAll(f, KVX_FIELDS_39);
    } else if constexpr (n == 40) {
        auto &[KVX_FIELDS_40] = t;
        visitAll(f, KVX_FIELDS_40);
    } else if constexpr (n == 41) {
        auto &[KVX_FIELDS_41] = t;
        visitAll(f, KVX_FIELDS_41);
    } else if constexpr (n == 42) {
        auto &[KVX_FIELDS_42] = t;
        visitAll(f, KVX_FIELDS_42);
    } else if constexpr (n == 43) {
        auto &[KVX_FIELDS_43] = t;
        visitAll(f, KVX_FIELDS_43);
    } else if constexpr (n == 44) {
        auto &[KVX_FIELDS_44] = t;
        visitAll(f, KVX_FIELDS_44);
    } else if constexpr (n == 45) {
        auto &[KVX_FIELDS_45] = t;
        visitAll(f, KVX_FIELDS_45);
    } else if constexpr (n == 46) {
        auto &[KVX_FIELDS_46] = t;
        visitAll(f, KVX_FIELDS_46);
    } else if constexpr (n == 47) {
        auto &[KVX_FIELDS_47] = t;
        visitAll(f, KVX_FIELDS_47);
    } else if constexpr (n == 48) {
        auto &[KVX_FIELDS_48] = t;
        visitAll(f, KVX_FIELDS_48);
    } else if constexpr (n == 49) {
        auto &[KVX_FIELDS_49] = t;
        visitAll(f, KVX_FIELDS_49);
    } else if constexpr (n == 50) {
        auto &[KVX_FIELDS_50] = t;
        visitAll(f, KVX_FIELDS_50);
    } else if constexpr (n == 51) {
        auto &[KVX_FIELDS_51] = t;
        visitAll(f, KVX_FIELDS_51);
    } else if constexpr (n == 52) {
        auto &[KVX_FIELDS_52] = t;
        visitAll(f, KVX_FIELDS_52);
    } else if constexpr (n == 53) {
        auto &[KVX_FIELDS_53] = t;
        visitAll(f, KVX_FIELDS_53);
    } else if constexpr (n == 54) {
        auto &[KVX_FIELDS_54] = t;
        visitAll(f, KVX_FIELDS_54);
    } else if constexpr (n == 55) {
        auto &[KVX_FIELDS_55] = t;
        visitAll(f, KVX_FIELDS_55);
    } else if constexpr (n == 56) {
        auto &[KVX_FIELDS_56] = t;
        visitAll(f, KVX_FIELDS_56);
    } else if constexpr (n == 57) {
        auto &[KVX_FIELDS_57] = t;
        visitAll(f, KVX_FIELDS_57);
    } else if constexpr (n == 58) {
        auto &[KVX_FIELDS_58] = t;
        visitAll(f, KVX_FIELDS_58);
    } else if constexpr (n == 59) {
        auto &[KVX_FIELDS_59] = t;
        visitAll(f, KVX_FIELDS_59);
    } else if constexpr (n == 60) {
        auto &[KVX_FIELDS_60] = t;
        visitAll(f, KVX_FIELDS_60);
    } else if constexpr (n == 61) {
        auto &[KVX_FIELDS_61] = t;
        visitAll(f, KVX_FIELDS_61);
    } else if constexpr (n == 62) {
        auto &[KVX_FIELDS_62] = t;
        visitAll(f, KVX_FIELDS_62);
    } else if constexpr (n == 63) {
        auto &[KVX_FIELDS_63] = t;
        visitAll(f, KVX_FIELDS_63);
    } else if constexpr (n == 64) {
        auto &[KVX_FIELDS_64] = t;
        visitAll(f, KVX_FIELDS_64);
    } else if constexpr (n == 65) {
        // Each branch uses one number three times, in the condition, the binding and the call. A
        // wrong number in the binding does not compile, but a smaller one in the call alone would
        // compile and leave out the last members: KVX_FIELDS_64 here would never reach m64.
        auto &[KVX_FIELDS_65] = t;
        visitAll(f, KVX_FIELDS_65);
    } else if constexpr (n == 66) {
        auto &[KVX_FIELDS_66] = t;
        visitAll(f, KVX_FIELDS_66);
    } else if constexpr (n == 67) {
        auto &[KVX_FIELDS_67] = t;
        visitAll(f, KVX_FIELDS_67);
    } else if constexpr (n == 68) {
        auto &[KVX_FIELDS_68] = t;
        visitAll(f, KVX_FIELDS_68);
    } else if constexpr (n == 69) {
        auto &[KVX_FIELDS_69] = t;
        visitAll(f, KVX_FIELDS_69);
    } else if constexpr (n == 70) {
        auto &[KVX_FIELDS_70] = t;
        visitAll(f, KVX_FIELDS_70);
    } else if constexpr (n == 71) {
        auto &[KVX_FIELDS_71] = t;
        visitAll(f, KVX_FIELDS_71);
    } else if constexpr (n == 72) {
        auto &[KVX_FIELDS_72] = t;
        visitAll(f, KVX_FIELDS_72);
    } else if constexpr (n == 73) {
        auto &[KVX_FIELDS_73] = t;
        visitAll(f, KVX_FIELDS_73);
    } else if constexpr (n == 74) {
        auto &[KVX_FIELDS_74] = t;
        visitAll(f, KVX_FIELDS_74);
    } else if constexpr (n == 75) {
        auto &[KVX_FIELDS_75] = t;
        visitAll(f, KVX_FIELDS_75);
    } else if constexpr (n == 76) {
        auto &[KVX_FIELDS_76] = t;
        visitAll(f, KVX_FIELDS_76);
    } else if constexpr (n == 77) {
        auto &[KVX_FIELDS_77] = t;
        visitAll(f, KVX_FIELDS_77);
    } else if constexpr (n == 78) {
        auto &[KVX_FIELDS_78] = t;
        visitAll(f, KVX_FIELDS_78);
    } else if constexpr (n == 79) {
        auto &[KVX_FIELDS_79] = t;
        visitAll(f, KVX_FIELDS_79);
    } else if constexpr (n == 80) {
        auto &[KVX_FIELDS_80] = t;
        visitAll(f, KVX_FIELDS_80);
    } else if constexpr (n == 81) {
        auto &[KVX_FIELDS_81] = t;
        visitAll(f, KVX_FIELDS_81);
    } else if constexpr (n == 82) {
        auto &[KVX_FIELDS_82] = t;
        visitAll(f, KVX_FIELDS_82);
    } else if constexpr (n == 83) {
        auto &[KVX_FIELDS_83] = t;
        visitAll(f, KVX_FIELDS_83);
    } else if constexpr (n == 84) {
        auto &[KVX_FIELDS_84] = t;
        visitAll(f, KVX_FIELDS_84);
    } else if constexpr (n == 85) {
        auto &[KVX_FIELDS_85] = t;
        visitAll(f, KVX_FIELDS_85);
    } else if constexpr (n == 86) {
        auto &[KVX_FIELDS_86] = t;
        visitAll(f, KVX_FIELDS_86);
    } else if constexpr (n == 87) {
        auto &[KVX_FIELDS_87] = t;
        visitAll(f, KVX_FIELDS_87);
    } else if constexpr (n == 88) {
        auto &[KVX_FIELDS_88] = t;
        visitAll(f, KVX_FIELDS_88);
    } else if constexpr (n == 89) {
        auto &[KVX_FIELDS_89] = t;
        visitAll(f, KVX_FIELDS_89);
    } else if constexpr (n == 90) {
        auto &[KVX_FIELDS_90] = t;
        visitAll(f, KVX_FIELDS_90);
    } else if constexpr (n == 91) {
        auto &[KVX_FIELDS_91] = t;
        visitAll(f, KVX_FIELDS_91);
    } else if constexpr (n == 92) {
        auto &[KVX_FIELDS_92] = t;
        visitAll(f, KVX_FIELDS_92);
    } else if constexpr (n == 93) {
        auto &[KVX_FIELDS_93] = t;
        visitAll(f, KVX_FIELDS_93);
    } else if constexpr (n == 94) {
        auto &[KVX_FIELDS_94] = t;
        visitAll(f, KVX_FIELDS_94);
    } else if constexpr (n == 95) {
        auto &[KVX_FIELDS_95] = t;
        visitAll(f, KVX_FIELDS_95);
    } else if constexpr (n == 96) {
        auto &[KVX_FIELDS_96] = t;
        visitAll(f, KVX_FIELDS_96);
    } else if constexpr (n == 97) {
        auto &[KVX_FIELDS_97] = t;
        visitAll(f, KVX_FIELDS_97);
    } else if constexpr (n == 98) {
        auto &[KVX_FIELDS_98] = t;
        visitAll(f, KVX_FIELDS_98);
    } else if constexpr (n == 99) {
        auto &[KVX_FIELDS_99] = t;
        visitAll(f, KVX_FIELDS_99);
    } else if constexpr (n == 100) {
        auto &[KVX_FIELDS_100] = t;
        visitAll(f, KVX_FIELDS_100);
    } else if constexpr (n == 101) {
        auto &[KVX_FIELDS_101] = t;
        visitAll(f, KVX_FIELDS_101);
    } else if constexpr (n == 102) {
        auto &[KVX_FIELDS_102] = t;
        visitAll(f, KVX_FIELDS_102);
    } else if constexpr (n == 103) {
        auto &[KVX_FIELDS_103] = t;
        visitAll(f, KVX_FIELDS_103);
    } else if constexpr (n == 104) {
        auto &[KVX_FIELDS_104] = t;
        visitAll(f, KVX_FIELDS_104);
    } else if constexpr (n == 105) {
        auto &[KVX_FIELDS_105] = t;
        visitAll(f, KVX_FIELDS_105);
    } else if constexpr (n == 106) {
        auto &[KVX_FIELDS_106] = t;
        visitAll(f, KVX_FIELDS_106);
    } else if constexpr (n == 107) {
        auto &[KVX_FIELDS_107] = t;
        visitAll(f, KVX_FIELDS_107);
    } else if constexpr (n == 108) {
        auto &[KVX_FIELDS_108] = t;
        visitAll(f, KVX_FIELDS_108);
    } else if constexpr (n == 109) {
        auto &[KVX_FIELDS_109] = t;
        visitAll(f, KVX_FIELDS_109);
    } else if constexpr (n == 110) {
        auto &[KVX_FIELDS_110] = t;
        visitAll(f, KVX_FIELDS_110);
    } else if constexpr (n == 111) {
        auto &[KVX_FIELDS_111] = t;
        visitAll(f, KVX_FIELDS_111);
    } else if constexpr (n == 112) {
        auto &[KVX_FIELDS_112] = t;
        visitAll(f, KVX_FIELDS_112);
    } else if constexpr (n == 113) {
        auto &[KVX_FIELDS_113] = t;
        visitAll(f, KVX_FIELDS_113);
    } else if constexpr (n == 114) {
        auto &[KVX_FIELDS_114] = t;
        visitAll(f, KVX_FIELDS_114);
    } else if constexpr (n == 115) {
        auto &[KVX_FIELDS_115] = t;
        visitAll(f, KVX_FIELDS_115);
    } else if constexpr (n == 116) {
        auto &[KVX_FIELDS_116] = t;
        visitAll(f, KVX_FIELDS_116);
    } else if constexpr (n == 117) {
        auto &[KVX_FIELDS_117] = t;
        visitAll(f, KVX_FIELDS_117);
    } else if constexpr (n == 118) {
        auto &[KVX_FIELDS_118] = t;
        visitAll(f, KVX_FIELDS_118);
    } else if constexpr (n == 119) {
        auto &[KVX_FIELDS_119] = t;
        visitAll(f, KVX_FIELDS_119);
    } else if constexpr (n == 120) {
        auto &[KVX_FIELDS_120] = t;
        visitAll(f, KVX_FIELDS_120);
    } else if constexpr (n == 121) {
        auto &[KVX_FIELDS_121] = t;
        visitAll(f, KVX_FIELDS_121);
    } else if constexpr (n == 122) {
        auto &[KVX_FIELDS_122] = t;
        visitAll(f, KVX_FIELDS_122);
    } else if constexpr (n == 123) {
        auto &[KVX_FIELDS_123] = t;
        visitAll(f, KVX_FIELDS_123);
    } else if constexpr (n == 124) {
        auto &[KVX_FIELDS_124] = t;
        visitAll(f, KVX_FIELDS_124);
    } else if constexpr (n == 125) {
        auto &[KVX_FIELDS_125] = t;
        visitAll(f, KVX_FIELDS_125);
    } else if constexpr (n == 126) {
        auto &[KVX_FIELDS_126] = t;
        visitAll(f, KVX_FIELDS_126);
    } else if constexpr (n == 127) {
        auto &[KVX_FIELDS_127] = t;
        visitAll(f, KVX_FIELDS_127);
    } else if constexpr (n == 128) {
        // The last size that can be walked. A new branch for 129 would go after this one, together
        // with its macro and a higher kMaxFields.
        auto &[KVX_FIELDS_128] = t;
        visitAll(f, KVX_FIELDS_128);
    }
}

#undef KVX_FIELDS_1
#undef KVX_FIELDS_2
#undef KVX_FIELDS_3
#undef KVX_FIELDS_4
#undef KVX_FIELDS_5
#undef KVX_FIELDS_6
#undef KVX_FIELDS_7
#undef KVX_FIELDS_8
#undef KVX_FIELDS_9
#undef KVX_FIELDS_10
#undef KVX_FIELDS_11
#undef KVX_FIELDS_12
#undef KVX_FIELDS_13
#undef KVX_FIELDS_14
#undef KVX_FIELDS_15
#undef KVX_FIELDS_16
#undef KVX_FIELDS_17
#undef KVX_FIELDS_18
#undef KVX_FIELDS_19
#undef KVX_FIELDS_20
#undef KVX_FIELDS_21
#undef KVX_FIELDS_22
#undef KVX_FIELDS_23
#undef KVX_FIELDS_24
#undef KVX_FIELDS_25
#undef KVX_FIELDS_26
#undef KVX_FIELDS_27
#undef KVX_FIELDS_28
#undef KVX_FIELDS_29
#undef KVX_FIELDS_30
#undef KVX_FIELDS_31
#undef KVX_FIELDS_32
#undef KVX_FIELDS_33
#undef KVX_FIELDS_34
#undef KVX_FIELDS_35
#undef KVX_FIELDS_36
#undef KVX_FIELDS_37
#undef KVX_FIELDS_38
#undef KVX_FIELDS_39
#undef KVX_FIELDS_40
#undef KVX_FIELDS_41
#undef KVX_FIELDS_42
#undef KVX_FIELDS_43
#undef KVX_FIELDS_44
#undef KVX_FIELDS_45
#undef KVX_FIELDS_46
#undef KVX_FIELDS_47
#undef KVX_FIELDS_48
#undef KVX_FIELDS_49
#undef KVX_FIELDS_50
#undef KVX_FIELDS_51
#undef KVX_FIELDS_52
#undef KVX_FIELDS_53
#undef KVX_FIELDS_54
#undef KVX_FIELDS_55
#undef KVX_FIELDS_56
#undef KVX_FIELDS_57
#undef KVX_FIELDS_58
#undef KVX_FIELDS_59
#undef KVX_FIELDS_60
#undef KVX_FIELDS_61
#undef KVX_FIELDS_62
#undef KVX_FIELDS_63
#undef KVX_FIELDS_64
#undef KVX_FIELDS_65
#undef KVX_FIELDS_66
#undef KVX_FIELDS_67
#undef KVX_FIELDS_68
#undef KVX_FIELDS_69
#undef KVX_FIELDS_70
#undef KVX_FIELDS_71
#undef KVX_FIELDS_72
#undef KVX_FIELDS_73
#undef KVX_FIELDS_74
#undef KVX_FIELDS_75
#undef KVX_FIELDS_76
#undef KVX_FIELDS_77
#undef KVX_FIELDS_78
#undef KVX_FIELDS_79
#undef KVX_FIELDS_80
#undef KVX_FIELDS_81
#undef KVX_FIELDS_82
#undef KVX_FIELDS_83
#undef KVX_FIELDS_84
#undef KVX_FIELDS_85
#undef KVX_FIELDS_86
#undef KVX_FIELDS_87
#undef KVX_FIELDS_88
#undef KVX_FIELDS_89
#undef KVX_FIELDS_90
#undef KVX_FIELDS_91
#undef KVX_FIELDS_92
#undef KVX_FIELDS_93
#undef KVX_FIELDS_94
#undef KVX_FIELDS_95
#undef KVX_FIELDS_96
#undef KVX_FIELDS_97
#undef KVX_FIELDS_98
#undef KVX_FIELDS_99
#undef KVX_FIELDS_100
#undef KVX_FIELDS_101
#undef KVX_FIELDS_102
#undef KVX_FIELDS_103
#undef KVX_FIELDS_104
#undef KVX_FIELDS_105
#undef KVX_FIELDS_106
#undef KVX_FIELDS_107
#undef KVX_FIELDS_108
#undef KVX_FIELDS_109
#undef KVX_FIELDS_110
#undef KVX_FIELDS_111
#undef KVX_FIELDS_112
#undef KVX_FIELDS_113
#undef KVX_FIELDS_114
#undef KVX_FIELDS_115
#undef KVX_FIELDS_116
#undef KVX_FIELDS_117
#undef KVX_FIELDS_118
#undef KVX_FIELDS_119
#undef KVX_FIELDS_120
#undef KVX_FIELDS_121
#undef KVX_FIELDS_122
#undef KVX_FIELDS_123
#undef KVX_FIELDS_124
#undef KVX_FIELDS_125
#undef KVX_FIELDS_126
#undef KVX_FIELDS_127
#undef KVX_FIELDS_128

} // namespace kvx::test::fields
