// The product's identity as the interface shows and uses it. The version is handed in by the
// build from the CMake project version, so the host and the interface never disagree.
declare const __VERSION_APPLICATION__: string;

export const NOM_APPLICATION = 'TEKVOR Atelix Pro';
export const VERSION_APPLICATION: string = __VERSION_APPLICATION__;
/** Reverse-domain identifier; the store's name is derived from it. */
export const IDENTIFIANT_APPLICATION = 'com.tekvor.atelix';
