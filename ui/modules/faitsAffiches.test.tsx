// @vitest-environment jsdom
// Every field of the five modules as the screens show it: its place in the form at desktop,
// narrow-tablet and phone widths, its label and input, its desktop list column and its phone
// list column. Read from what is drawn, so moving the rules that decide these facts from one
// file to another cannot change a field without this table saying so.
import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { DefinitionChamp, DefinitionModule, Enregistrement } from '../domain/definition';
import { MODULES } from '../domain/definitions';
import { presentationChamp } from '../domain/presentation';
import { ListeBureau } from './ecran/ListeBureau';
import { ListeTelephone } from './ecran/ListeTelephone';
import { Formulaire } from './formulaire/Formulaire';

afterEach(cleanup);

const rien = () => {};
/** A value every field shows: money fields as 1 235 FCFA, the others as written. */
const VALEUR = 1234.5;

function enregistrementPlein(def: DefinitionModule, id: string): Enregistrement {
  return { id, ...Object.fromEntries(def.champs.map((c) => [c.cle, VALEUR])) };
}

/** Field key → "row:width" (and " compact") of the form drawn at one window width. */
function placesFormulaire(def: DefinitionModule, largeur: number): Map<string, string> {
  const { container } = render(
    <Formulaire
      definition={def}
      vue={{}}
      messages={{}}
      edition={false}
      formation={false}
      devise="FCFA"
      largeur={largeur}
      dialogueOuvert={false}
      onChanger={rien}
      onEnregistrer={rien}
      onAnnuler={rien}
      onContinuer={rien}
      onAbandonner={rien}
      onDemarrerFormation={rien}
    />,
  );
  const places = new Map<string, string>();
  container.querySelectorAll('.rangee-formulaire').forEach((rangee, i) => {
    rangee.querySelectorAll<HTMLElement>('.case-formulaire').forEach((caseChamp) => {
      const saisie = caseChamp.querySelector('[name]')!;
      const compact = saisie.classList.contains('compacte') ? ' compact' : '';
      // A date keeps an empty line where others have their hint: it has none.
      const aide = caseChamp.querySelector('.indice')?.textContent ? '' : ' sans-aide';
      places.set(saisie.getAttribute('name')!, `${i + 1}:${caseChamp.style.flexBasis}${compact}${aide}`);
    });
  });
  const saisies = new Map<string, string>();
  container.querySelectorAll('[name]').forEach((s) => {
    const type = s.getAttribute('type');
    const mode = s.getAttribute('inputmode');
    saisies.set(
      s.getAttribute('name')!,
      [s.tagName.toLowerCase(), type, mode && `mode=${mode}`].filter(Boolean).join(' '),
    );
  });
  cleanup();
  for (const [cle, saisie] of saisies) places.set(`${cle}#saisie`, saisie);
  return places;
}

/** The desktop column of one field, drawn after the reference column. */
function colonneBureau(def: DefinitionModule, champ: DefinitionChamp): string {
  const reference = def.champs[0].cle === champ.cle;
  const { container } = render(
    <ListeBureau
      definition={{ ...def, colonnes: reference ? [champ.cle] : [def.champs[0].cle, champ.cle] }}
      enregistrements={[enregistrementPlein(def, 'a')]}
      selection={new Set()}
      tri={{ triColonne: null, triSens: 'asc' }}
      devise="FCFA"
      peutEcrire
      onTrier={rien}
      onToutSelectionner={rien}
      onSelectionner={rien}
      onOuvrir={rien}
      onModifier={rien}
    />,
  );
  const position = reference ? 1 : 2;
  const col = container.querySelectorAll<HTMLElement>('col')[position];
  const th = container.querySelectorAll<HTMLElement>('thead th')[position];
  const td = container.querySelectorAll<HTMLElement>('tbody td')[position];
  const texte = `${col.className.replace('gabarit-', '')} ${th.style.textAlign}/${td.style.textAlign} «${td.textContent}»`;
  cleanup();
  return texte;
}

/** The phone list columns of a definition: header, alignment and first cell, then the total row. */
function listeTelephone(def: DefinitionModule, enregistrements: Enregistrement[]): string {
  const { container } = render(
    <ListeTelephone
      definition={def}
      enregistrements={enregistrements}
      selection={new Set()}
      devise="FCFA"
      onSelectionner={rien}
      onOuvrir={rien}
      onActions={rien}
    />,
  );
  const entetes = [...container.querySelectorAll<HTMLElement>('.entete-liste [role=columnheader]')].slice(
    1,
    -1,
  );
  const cellules = [...container.querySelectorAll<HTMLElement>('.cellule-telephone')];
  const colonnes = entetes.map(
    (e, i) => `${e.title}→${e.textContent} ${e.style.textAlign} «${cellules[i]?.textContent ?? ''}»`,
  );
  const total = container.querySelector('.total');
  const texte = [
    colonnes.join(' | '),
    total ? `total ${[...total.querySelectorAll('[role=cell]')].map((c) => c.textContent).join('|')}` : '',
    container.querySelector('.bouton-menu')?.getAttribute('aria-label') ?? '',
  ].join(' ; ');
  cleanup();
  return texte;
}

/** Window widths around each step of the form: weighted rows, one field per row, half rows. */
const LARGEURS = [1200, 820, 768, 767, 640, 639, 390];

/** One line per field: form places, label, half-row and width facts, input, list columns. */
function faitsDuModule(def: DefinitionModule): string[] {
  const places = LARGEURS.map((l) => placesFormulaire(def, l));
  const plein = [enregistrementPlein(def, 'a'), enregistrementPlein(def, 'b')];
  return def.champs.map((champ) => {
    const p = presentationChamp(champ);
    const reference = def.champs[0].cle === champ.cle;
    const seul = { ...def, colonnes: reference ? [champ.cle] : [def.champs[0].cle, champ.cle] };
    return [
      champ.cle,
      `formulaire ${places.map((m) => m.get(champ.cle)).join(' / ')}`,
      `«${p.label}» ${p.largeurEmEstimee}em${p.compatibleDemiColonne ? ' demi' : ''}`,
      places[0].get(`${champ.cle}#saisie`),
      `bureau ${colonneBureau(def, champ)}`,
      `téléphone ${listeTelephone(seul, plein)}`,
    ].join(' ; ');
  });
}

const ATTENDU: Readonly<Record<string, readonly string[]>> = {
  module1: [
    'numero_ticket ; formulaire 1:20% / 1:20% / 1:20% / 1:100% / 1:100% / 1:100% sans-aide / 1:100% sans-aide ; «N° ticket / bon» 8.02em demi ; input text ; bureau reference center/center «1234.5» ; téléphone N° ticket / bon→Réf. left «1234.5» ;  ; Actions pour 1234.5',
    'date_depot ; formulaire 1:20% sans-aide / 1:20% sans-aide / 1:20% sans-aide / 2:100% sans-aide / 2:100% sans-aide / 2:100% sans-aide / 2:100% sans-aide ; «Date dépôt / inter.» 9.74em ; input text mode=numeric ; bureau date center/center «1234.5» ; téléphone N° ticket / bon→Réf. left «1234.5» | Date dépôt / inter.→Date center «1234.5» ;  ; Actions pour 1234.5',
    'date_restitution ; formulaire 1:20% sans-aide / 1:20% sans-aide / 1:20% sans-aide / 3:100% sans-aide / 3:100% sans-aide / 3:100% sans-aide / 3:100% sans-aide ; «Date restitution» 8.54em demi ; input text mode=numeric ; bureau date center/center «1234.5» ; téléphone N° ticket / bon→Réf. left «1234.5» | Date restitution→Date center «1234.5» ;  ; Actions pour 1234.5',
    'nom_client ; formulaire 1:40% / 1:40% / 1:40% / 4:100% / 4:100% / 4:100% sans-aide / 4:100% sans-aide ; «Client / TPE» 6.84em ; input text ; bureau partage left/left «1234.5» ; téléphone N° ticket / bon→Réf. left «1234.5» | Client / TPE→Client / TPE left «1234.5» ;  ; Actions pour 1234.5',
    'type_intervention ; formulaire 2:38% / 2:38% / 2:38% / 5:100% / 5:100% / 5:100% sans-aide / 5:100% sans-aide ; «Nature prestation» 9.34em ; select ; bureau partage left/left «1234.5» ; téléphone N° ticket / bon→Réf. left «1234.5» | Nature prestation→Nature left «1234.5» ;  ; Actions pour 1234.5',
    'materiel_modele ; formulaire 2:25% / 2:25% / 2:25% / 6:100% / 6:100% / 6:100% sans-aide / 6:100% sans-aide ; «Équipement / Modèle» 10.98em ; input text ; bureau partage left/left «1234.5» ; téléphone N° ticket / bon→Réf. left «1234.5» | Équipement / Modèle→Équipement left «1234.5» ;  ; Actions pour 1234.5',
    'quantite ; formulaire 2:12% compact / 2:12% compact / 2:12% compact / 7:100% / 7:100% / 7:100% sans-aide / 7:100% sans-aide ; «Postes / Qté» 6.94em demi ; input text mode=numeric ; bureau entier right/right «1234.5» ; téléphone N° ticket / bon→Réf. left «1234.5» | Postes / Qté→Postes / Qté right «1234.5» ;  ; Actions pour 1234.5',
    'prix_unitaire ; formulaire 2:25% / 2:25% / 2:25% / 8:100% / 8:100% / 8:100% sans-aide / 8:100% sans-aide ; «Prix unitaire (FCFA)» 10.58em ; input text mode=numeric ; bureau montant right/right «1 235 FCFA» ; téléphone N° ticket / bon→Réf. left «1234.5» | Prix unitaire→Prix right «1 235 FCFA» ; total |Total (2)|2 469 FCFA| ; Actions pour 1234.5',
    'montant_total ; formulaire 3:34% / 3:34% / 3:34% / 9:100% / 9:100% / 9:100% sans-aide / 9:100% sans-aide ; «Total facture (FCFA)» 10.04em ; input text ; bureau montant right/right «1 235 FCFA» ; téléphone N° ticket / bon→Réf. left «1234.5» | Total facture→Total facture right «1 235 FCFA» ; total |Total (2)|2 469 FCFA| ; Actions pour 1234.5',
    'montant_verse ; formulaire 3:33% / 3:33% / 3:33% / 10:100% / 10:100% / 10:100% sans-aide / 10:100% sans-aide ; «Montant reçu (FCFA)» 10.98em ; input text mode=numeric ; bureau montant right/right «1 235 FCFA» ; téléphone N° ticket / bon→Réf. left «1234.5» | Montant reçu→Montant right «1 235 FCFA» ; total |Total (2)|2 469 FCFA| ; Actions pour 1234.5',
    'reste_a_payer ; formulaire 3:33% / 3:33% / 3:33% / 11:100% / 11:100% / 11:100% sans-aide / 11:100% sans-aide ; «Solde à payer (FCFA)» 10.22em ; input text ; bureau montant right/right «1 235 FCFA» ; téléphone N° ticket / bon→Réf. left «1234.5» | Solde à payer→Solde left «1234.5» ;  ; Actions pour 1234.5',
    'mode_paiement ; formulaire 4:50% / 4:50% / 4:50% / 12:100% / 12:100% / 12:50% sans-aide / 12:50% sans-aide ; «Paiement» 5.32em demi ; select ; bureau partage left/left «1234.5» ; téléphone N° ticket / bon→Réf. left «1234.5» | Paiement→Paiement left «1234.5» ;  ; Actions pour 1234.5',
    'statut ; formulaire 4:50% / 4:50% / 4:50% / 13:100% / 13:100% / 12:50% sans-aide / 12:50% sans-aide ; «État ticket» 6.12em demi ; select ; bureau statut center/center «1234.5» ; téléphone N° ticket / bon→Réf. left «1234.5» | État ticket→État ticket center «1234.5» ;  ; Actions pour 1234.5',
    'observations ; formulaire 5:100% / 5:100% / 5:100% / 14:100% / 14:100% / 13:100% sans-aide / 13:100% sans-aide ; «N° série» 3.98em ; textarea ; bureau partage left/left «1234.5» ; téléphone N° ticket / bon→Réf. left «1234.5» | N° série, panne constatée, pièces posées & garantie→Réf. left «1234.5» ;  ; Actions pour 1234.5',
    'liste téléphone ; N° ticket / bon→Réf. left «1234.5» | Date dépôt / inter.→Date center «1234.5» | Total facture→Total facture right «1 235 FCFA» ; total |Total (2)||2 469 FCFA| ; Actions pour 1234.5',
    'nom affiché ; N° ticket / bon→Réf. left «numero_ticket» | Date dépôt / inter.→Date center «date_depot» | Total facture→Total facture right «0 FCFA» ; total |Total (1)||0 FCFA| ; Actions pour numero_ticket',
  ],
  module2: [
    'code_service ; formulaire 1:20% / 1:20% / 1:20% / 1:100% / 1:100% / 1:100% sans-aide / 1:100% sans-aide ; «Code tarif» 5.7em demi ; input text ; bureau reference center/center «1234.5» ; téléphone Code tarif→Code tarif left «1234.5» ;  ; Actions pour 1234.5',
    'designation ; formulaire 1:40% / 1:40% / 1:40% / 2:100% / 2:100% / 2:100% sans-aide / 2:100% sans-aide ; «Prestation ou forfait» 10.82em ; input text ; bureau partage left/left «1234.5» ; téléphone Code tarif→Code tarif left «1234.5» | Prestation ou forfait→Prestation left «1234.5» ;  ; Actions pour 1234.5',
    'domaine_it ; formulaire 1:30% / 1:30% / 1:30% / 3:100% / 3:100% / 3:100% sans-aide / 3:100% sans-aide ; «Domaine technique» 9.88em ; select ; bureau partage left/left «1234.5» ; téléphone Code tarif→Code tarif left «1234.5» | Domaine technique→Domaine left «1234.5» ;  ; Actions pour 1234.5',
    'duree_estimee ; formulaire 1:10% compact / 1:10% compact / 1:10% compact / 4:100% / 4:100% / 4:100% sans-aide / 4:100% sans-aide ; «Durée» 3.66em demi ; input text mode=numeric ; bureau entier right/right «1234.5» ; téléphone Code tarif→Code tarif left «1234.5» | Durée (heures)→Durée right «1234.5» ;  ; Actions pour 1234.5',
    'cout_revient ; formulaire 2:25% / 2:25% / 2:25% / 5:100% / 5:100% / 5:100% sans-aide / 5:100% sans-aide ; «Coût revient (FCFA)» 10.5em ; input text mode=numeric ; bureau montant right/right «1 235 FCFA» ; téléphone Code tarif→Code tarif left «1234.5» | Coût revient→Coût revient right «1 235 FCFA» ; total |Total (2)|2 469 FCFA| ; Actions pour 1234.5',
    'prix_unitaire ; formulaire 2:25% / 2:25% / 2:25% / 6:100% / 6:100% / 6:100% sans-aide / 6:100% sans-aide ; «Tarif client (FCFA)» 10.02em ; input text mode=numeric ; bureau montant right/right «1 235 FCFA» ; téléphone Code tarif→Code tarif left «1234.5» | Tarif client→Tarif client right «1 235 FCFA» ; total |Total (2)|2 469 FCFA| ; Actions pour 1234.5',
    'marge_unitaire ; formulaire 2:25% / 2:25% / 2:25% / 7:100% / 7:100% / 7:50% sans-aide / 7:50% sans-aide ; «Marge nette» 5.86em demi ; input text ; bureau partage left/left «1234.5» ; téléphone Code tarif→Code tarif left «1234.5» | Marge nette→Marge nette left «1234.5» ;  ; Actions pour 1234.5',
    'statut ; formulaire 2:25% / 2:25% / 2:25% / 8:100% / 8:100% / 7:50% sans-aide / 7:50% sans-aide ; «Validité» 4.62em demi ; select ; bureau statut center/center «1234.5» ; téléphone Code tarif→Code tarif left «1234.5» | Validité→Validité center «1234.5» ;  ; Actions pour 1234.5',
    'observations ; formulaire 3:100% / 3:100% / 3:100% / 9:100% / 9:100% / 8:100% sans-aide / 8:100% sans-aide ; «Inclus dans le forfait» 10.44em ; textarea ; bureau partage left/left «1234.5» ; téléphone Code tarif→Code tarif left «1234.5» | Inclus dans le forfait, durée garantie & déplacement→Inclus left «1234.5» ;  ; Actions pour 1234.5',
    'liste téléphone ; Code tarif→Code tarif left «1234.5» | Prestation ou forfait→Prestation left «1234.5» | Tarif client→Tarif client right «1 235 FCFA» ; total |Total (2)||2 469 FCFA| ; Actions pour 1234.5',
    'nom affiché ; Code tarif→Code tarif left «code_service» | Prestation ou forfait→Prestation left «designation» | Tarif client→Tarif client right «0 FCFA» ; total |Total (1)||0 FCFA| ; Actions pour designation',
  ],
  module3: [
    'code_article ; formulaire 1:20% / 1:20% / 1:20% / 1:100% / 1:100% / 1:100% sans-aide / 1:100% sans-aide ; «Code matériel» 7.5em demi ; input text ; bureau reference center/center «1234.5» ; téléphone Code matériel→Code matériel left «1234.5Stock bas» ;  ; Actions pour 1234.5',
    'designation ; formulaire 1:40% / 1:40% / 1:40% / 2:100% / 2:100% / 2:100% sans-aide / 2:100% sans-aide ; «Pièce ou équipement» 10.76em ; input text ; bureau partage left/left «1234.5» ; téléphone Code matériel→Code matériel left «1234.5Stock bas» | Pièce ou équipement→Pièce left «1234.5» ;  ; Actions pour 1234.5',
    'categorie ; formulaire 1:30% / 1:30% / 1:30% / 3:100% / 3:100% / 3:100% sans-aide / 3:100% sans-aide ; «Famille IT» 6.1em ; select ; bureau partage left/left «1234.5» ; téléphone Code matériel→Code matériel left «1234.5Stock bas» | Famille IT→Famille IT left «1234.5» ;  ; Actions pour 1234.5',
    'stock_actuel ; formulaire 1:10% compact / 1:10% compact / 1:10% compact / 4:100% / 4:100% / 4:50% sans-aide / 4:50% sans-aide ; «Qté en stock» 6.96em demi ; input text mode=numeric ; bureau entier right/right «1234.5Stock bas» ; téléphone Code matériel→Code matériel left «1234.5Stock bas» | Qté en stock→Qté en stock right «1234.5» ;  ; Actions pour 1234.5',
    'seuil_alerte ; formulaire 2:14% compact / 2:14% compact / 2:14% compact / 5:100% / 5:100% / 4:50% sans-aide / 4:50% sans-aide ; «Seuil alerte» 6.48em demi ; input text mode=numeric ; bureau entier right/right «1234.5» ; téléphone Code matériel→Code matériel left «1234.5Stock bas» | Seuil alerte→Seuil alerte right «1234.5» ;  ; Actions pour 1234.5',
    'prix_unitaire ; formulaire 2:29% / 2:29% / 2:29% / 6:100% / 6:100% / 5:100% sans-aide / 5:100% sans-aide ; «Prix achat unit. (FCFA)» 12.02em ; input text mode=numeric ; bureau montant right/right «1 235 FCFA» ; téléphone Code matériel→Code matériel left «1234.5Stock bas» | Prix achat unit.→Prix right «1 235 FCFA» ; total |Total (2)|2 469 FCFA| ; Actions pour 1234.5',
    'valeur_stock ; formulaire 2:29% / 2:29% / 2:29% / 7:100% / 7:100% / 6:50% sans-aide / 6:50% sans-aide ; «Valeur stock» 6.08em demi ; input text ; bureau montant right/right «1 235 FCFA» ; téléphone Code matériel→Code matériel left «1234.5Stock bas» | Valeur stock→Valeur stock left «1234.5» ;  ; Actions pour 1234.5',
    'statut ; formulaire 2:28% / 2:28% / 2:28% / 8:100% / 8:100% / 6:50% sans-aide / 6:50% sans-aide ; «Disponibilité» 6.94em demi ; select ; bureau statut center/center «1234.5» ; téléphone Code matériel→Code matériel left «1234.5Stock bas» | Disponibilité→Disponibilité center «1234.5» ;  ; Actions pour 1234.5',
    'observations ; formulaire 3:100% / 3:100% / 3:100% / 9:100% / 9:100% / 7:100% sans-aide / 7:100% sans-aide ; «Compatibilité PC» 8.06em ; textarea ; bureau partage left/left «1234.5» ; téléphone Code matériel→Code matériel left «1234.5Stock bas» | Compatibilité PC, garantie fournisseur & emplacement→Compatibilité left «1234.5» ;  ; Actions pour 1234.5',
    'liste téléphone ; Code matériel→Code matériel left «1234.5Stock bas» | Pièce ou équipement→Pièce left «1234.5» | Prix achat unit.→Prix right «1 235 FCFA» ; total |Total (2)||2 469 FCFA| ; Actions pour 1234.5',
    'nom affiché ; Code matériel→Code matériel left «code_articleStock bas» | Pièce ou équipement→Pièce left «designation» | Prix achat unit.→Prix right «0 FCFA» ; total |Total (1)||0 FCFA| ; Actions pour designation',
  ],
  module4: [
    'code_client ; formulaire 1:22% / 1:22% / 1:22% / 1:100% / 1:100% / 1:100% sans-aide / 1:100% sans-aide ; «Code fiche» 5.98em demi ; input text ; bureau reference center/center «1234.5» ; téléphone Code fiche→Code fiche left «1234.5» ;  ; Actions pour 1234.5',
    'nom_complet ; formulaire 1:45% / 1:45% / 1:45% / 2:100% / 2:100% / 2:100% sans-aide / 2:100% sans-aide ; «Nom / Entreprise / TPE» 12.12em ; input text ; bureau partage left/left «1234.5» ; téléphone Code fiche→Code fiche left «1234.5» | Nom / Entreprise / TPE→Nom / Entrep left «1234.5» ;  ; Actions pour 1234.5',
    'type_client ; formulaire 1:33% / 1:33% / 1:33% / 3:100% / 3:100% / 3:100% sans-aide / 3:100% sans-aide ; «Profil compte» 7.36em ; select ; bureau partage left/left «1234.5» ; téléphone Code fiche→Code fiche left «1234.5» | Profil compte→Profil compte left «1234.5» ;  ; Actions pour 1234.5',
    'telephone ; formulaire 2:25% / 2:25% / 2:25% / 4:100% / 4:100% / 4:100% sans-aide / 4:100% sans-aide ; «Téléphone / WhatsApp» 11.68em ; input tel mode=tel ; bureau telephone left/left «1234.5» ; téléphone Code fiche→Code fiche left «1234.5» | Téléphone / WhatsApp→Téléphone left «1234.5» ;  ; Actions pour 1234.5',
    'quartier_zone ; formulaire 2:25% / 2:25% / 2:25% / 5:100% / 5:100% / 5:50% sans-aide / 5:50% sans-aide ; «Quartier / Site» 7.86em demi ; input text ; bureau partage left/left «1234.5» ; téléphone Code fiche→Code fiche left «1234.5» | Quartier / Site→Quartier left «1234.5» ;  ; Actions pour 1234.5',
    'parc_machines ; formulaire 2:25% / 2:25% / 2:25% / 6:100% / 6:100% / 5:50% sans-aide / 5:50% sans-aide ; «Parc PC & Réseau» 8.58em demi ; input text ; bureau partage left/left «1234.5» ; téléphone Code fiche→Code fiche left «1234.5» | Parc PC & Réseau→Parc left «1234.5» ;  ; Actions pour 1234.5',
    'statut ; formulaire 2:25% / 2:25% / 2:25% / 7:100% / 7:100% / 6:100% sans-aide / 6:100% sans-aide ; «Statut» 3.94em demi ; select ; bureau statut center/center «1234.5» ; téléphone Code fiche→Code fiche left «1234.5» | Statut→Statut center «1234.5» ;  ; Actions pour 1234.5',
    'observations ; formulaire 3:100% / 3:100% / 3:100% / 8:100% / 8:100% / 7:100% sans-aide / 7:100% sans-aide ; «Configuration IP/Wi-Fi» 11.26em ; textarea ; bureau partage left/left «1234.5» ; téléphone Code fiche→Code fiche left «1234.5» | Configuration IP/Wi-Fi, imprimantes, mots de passe admin (hors clair) & historique→Configuration left «1234.5» ;  ; Actions pour 1234.5',
    'liste téléphone ; Code fiche→Code fiche left «1234.5» | Nom / Entreprise / TPE→Nom / Entrep left «1234.5» | Statut→Statut center «1234.5» ;  ; Actions pour 1234.5',
    'nom affiché ; Code fiche→Code fiche left «code_client» | Nom / Entreprise / TPE→Nom / Entrep left «nom_complet» | Statut→Statut center «statut» ;  ; Actions pour nom_complet',
  ],
  module5: [
    'numero_piece ; formulaire 1:29% / 1:29% / 1:29% / 1:100% / 1:100% / 1:50% sans-aide / 1:50% sans-aide ; «N° pièce caisse» 8.44em demi ; input text ; bureau reference center/center «1234.5» ; téléphone N° pièce caisse→Réf. left «1234.5» ;  ; Actions pour 1234.5',
    'date_operation ; formulaire 1:28% sans-aide / 1:28% sans-aide / 1:28% sans-aide / 2:100% sans-aide / 2:100% sans-aide / 1:50% sans-aide / 1:50% sans-aide ; «Date opération» 7.94em demi ; input text mode=numeric ; bureau date center/center «1234.5» ; téléphone N° pièce caisse→Réf. left «1234.5» | Date opération→Date center «1234.5» ;  ; Actions pour 1234.5',
    'type_operation ; formulaire 1:43% / 1:43% / 1:43% / 3:100% / 3:100% / 2:100% sans-aide / 2:100% sans-aide ; «Type opération» 8.08em ; select ; bureau partage left/left «1234.5» ; téléphone N° pièce caisse→Réf. left «1234.5» | Type opération→Type left «1234.5» ;  ; Actions pour 1234.5',
    'libelle_operation ; formulaire 2:50% / 2:50% / 2:50% / 4:100% / 4:100% / 3:100% sans-aide / 3:100% sans-aide ; «Motif & ticket» 7.56em ; input text ; bureau partage left/left «1234.5» ; téléphone N° pièce caisse→Réf. left «1234.5» | Motif & ticket→Motif left «1234.5» ;  ; Actions pour 1234.5',
    'mode_paiement ; formulaire 2:25% / 2:25% / 2:25% / 5:100% / 5:100% / 4:100% sans-aide / 4:100% sans-aide ; «Mode paiement» 8.12em demi ; select ; bureau partage left/left «1234.5» ; téléphone N° pièce caisse→Réf. left «1234.5» | Mode paiement→Mode paiement left «1234.5» ;  ; Actions pour 1234.5',
    'montant_entree ; formulaire 2:25% / 2:25% / 2:25% / 6:100% / 6:100% / 5:100% sans-aide / 5:100% sans-aide ; «Entrée caisse (FCFA)» 11.2em ; input text mode=numeric ; bureau montant right/right «1 235 FCFA» ; téléphone N° pièce caisse→Réf. left «1234.5» | Entrée caisse→Entrée caisse right «1 235 FCFA» ; total |Total (2)|2 469 FCFA| ; Actions pour 1234.5',
    'montant_sortie ; formulaire 3:50% / 3:50% / 3:50% / 7:100% / 7:100% / 6:100% sans-aide / 6:100% sans-aide ; «Sortie / Charge (FCFA)» 11.92em ; input text mode=numeric ; bureau montant right/right «1 235 FCFA» ; téléphone N° pièce caisse→Réf. left «1234.5» | Sortie / Charge→Sortie right «1 235 FCFA» ; total |Total (2)|2 469 FCFA| ; Actions pour 1234.5',
    'statut ; formulaire 3:50% / 3:50% / 3:50% / 8:100% / 8:100% / 7:100% sans-aide / 7:100% sans-aide ; «Validation» 5.74em demi ; select ; bureau statut center/center «1234.5» ; téléphone N° pièce caisse→Réf. left «1234.5» | Validation→Validation center «1234.5» ;  ; Actions pour 1234.5',
    'observations ; formulaire 4:100% / 4:100% / 4:100% / 9:100% / 9:100% / 8:100% sans-aide / 8:100% sans-aide ; «N° ticket IT» 6.08em ; textarea ; bureau partage left/left «1234.5» ; téléphone N° pièce caisse→Réf. left «1234.5» | N° ticket IT, facture grossiste ou reçu→Réf. left «1234.5» ;  ; Actions pour 1234.5',
    'liste téléphone ; N° pièce caisse→Réf. left «1234.5» | Date opération→Date center «1234.5» | Entrée caisse→Entrée caisse right «1 235 FCFA» ; total |Total (2)||2 469 FCFA| ; Actions pour 1234.5',
    'nom affiché ; N° pièce caisse→Réf. left «numero_piece» | Date opération→Date center «date_operation» | Entrée caisse→Entrée caisse right «0 FCFA» ; total |Total (1)||0 FCFA| ; Actions pour numero_piece',
  ],
};

describe('every field of the five modules, as the screens show it', () => {
  it.each(MODULES.map((m) => [m.id, m] as const))('%s', (_id, def) => {
    const lignes = [
      ...faitsDuModule(def),
      `liste téléphone ; ${listeTelephone(def, [enregistrementPlein(def, 'a'), enregistrementPlein(def, 'b')])}`,
      `nom affiché ; ${listeTelephone(def, [
        { id: 'id', ...Object.fromEntries(def.champs.map((c) => [c.cle, c.cle])) },
      ])}`,
    ];
    expect(lignes).toEqual(ATTENDU[def.id]);
  });
});
