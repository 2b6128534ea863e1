// The last result of a computation kept with the arguments it came from, so that the home screen
// shown again over unchanged records does not work its figures out again.
export function memoCalcul<A extends readonly unknown[], R>(calcul: (...args: A) => R): (...args: A) => R {
  let dernier: { args: A; resultat: R } | null = null;
  return (...args: A) => {
    if (dernier && dernier.args.length === args.length && dernier.args.every((a, i) => Object.is(a, args[i])))
      return dernier.resultat;
    const resultat = calcul(...args);
    dernier = { args, resultat };
    return resultat;
  };
}
